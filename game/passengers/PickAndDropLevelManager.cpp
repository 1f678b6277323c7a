#include "game/passengers/PickAndDropLevelManager.h"
