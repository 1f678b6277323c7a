/*
 * Fills a registry with the game's component types, each under a text name. register_components is
 * the single entry point: it runs register_art, adds the types listed here one by one, and passes
 * the same registry to the sound, traffic, scenery and navigation functions for theirs. The types
 * added directly are template arguments, so their headers have to be included above. A new
 * component therefore needs both an include and an add line, unless it belongs to one of those
 * four groups.
 */
#include "game/GameComponents.h"

#include "engine/content/Registry.h"
#include "game/art/GameArt.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraRotator.h"
#include "game/cameras/CameraViews.h"
#include "game/cameras/DriverSeatView.h"
#include "game/cameras/MySmoothFollow.h"
#include "game/cameras/SmoothFollowCustoms.h"
#include "game/menu/BusLockSign.h"
#include "game/menu/BusParkingLevelUnlocker.h"
#include "game/menu/BusSelectionPane.h"
#include "game/menu/BusStatus.h"
#include "game/menu/FSlider.h"
#include "game/menu/GoCr.h"
#include "game/menu/LevelSelectionScript.h"
#include "game/menu/LoadingStripe.h"
#include "game/menu/ParkingLevelUnlocker.h"
#include "game/menu/PickDropLevelRecords.h"
#include "game/menu/PickDropLevelUnlocker.h"
#include "game/menu/levelUnlocsys.h"
#include "game/menu/mainmenu.h"
#include "game/navigation/NavigationComponents.h"
#include "game/parking/BusExploded.h"
#include "game/parking/BusParkingHurdleScript.h"
#include "game/parking/CollisionDetector.h"
#include "game/parking/CounterDisplayManagerParking.h"
#include "game/parking/FinishPointParking.h"
#include "game/parking/GameManager.h"
#include "game/parking/GamePlayParking.h"
#include "game/parking/ParkingAutopilot.h"
#include "game/parking/ParkingRoute.h"
#include "game/parking/parkingLevelManager.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/BusEntryPoint.h"
#include "game/passengers/CubeDropPassenger.h"
#include "game/passengers/DropPassenger.h"
#include "game/passengers/DropPassengerGenerator.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/LevelDropPassenger.h"
#include "game/passengers/PassengerDestination.h"
#include "game/passengers/PickAndDropLevelManager.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/PickUpPoint.h"
#include "game/passengers/SingleLevelFunctionality.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/passengers/pickPassengerGenerator.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/BusPickDropBrakeActivatorDeActivator.h"
#include "game/pickdrop/CarBrakeHandler.h"
#include "game/pickdrop/CounterDisplayManagerPickDrop.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/pickdrop/FreeMode.h"
#include "game/pickdrop/FreeModeOnly.h"
#include "game/pickdrop/FreeModeStage.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/pickdrop/NearestStationMarker.h"
#include "game/pickdrop/ObjectiveText.h"
#include "game/pickdrop/ParkingProgressDisplay.h"
#include "game/pickdrop/Speedometer.h"
#include "game/scenery/SceneryComponents.h"
#include "game/sound/SoundComponents.h"
#include "game/state/AAA.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/LevelTargetTime.h"
#include "game/state/LoadingBarScript.h"
#include "game/state/Loadingscreen.h"
#include "game/state/MainMenuLevelSelectionManager.h"
#include "game/traffic/TrafficComponents.h"

namespace game {

// The registry belongs to the caller and is only filled here. This has to run before anything
// looks one of these names up in it.
void register_components(engine::Registry& r) {
    // Takes no registry, so what it sets up is not kept in r through this call. Filling a second
    // registry with register_components would run it again.
    register_art();
    // The compiler does not compare the string with the type. A copied line such as
    // r.add<FreeModeOnly>("FreeMode") would still build, but would put the type under the wrong
    // name, so change both halves together.
    r.add<AAA>("AAA");
    r.add<Loadingscreen>("Loadingscreen");
    r.add<LoadingBarScript>("LoadingBarScript");
    r.add<MainMenuLevelSelectionManager>("MainMenuLevelSelectionManager");
    r.add<CameraRotator>("CameraRotator");
    r.add<SmoothFollowCustoms>("SmoothFollowCustoms");
    r.add<MySmoothFollow>("MySmoothFollow");
    r.add<DriverSeatView>("DriverSeatView");
    r.add<CameraViews>("CameraViews");
    // Upper and lower case are part of a name. Tidying a spelling here, as in "mainmenu" or
    // "levelUnlocsys", also means changing the data that uses it.
    r.add<mainmenu>("mainmenu");
    // Three separate types with similar names follow, so check which one a scene means before
    // editing a line.
    r.add<PickDropLevelUnlocker>("PickDropLevelUnlocker");
    r.add<ParkingLevelUnlocker>("ParkingLevelUnlocker");
    r.add<BusParkingLevelUnlocker>("BusParkingLevelUnlocker");
    r.add<levelUnlocsys>("levelUnlocsys");
    r.add<LevelSelectionScript>("LevelSelectionScript");
    r.add<BusSelectionPane>("BusSelectionPane");
    r.add<BusStatus>("BusStatus");
    r.add<BusLockSign>("BusLockSign");
    r.add<LoadingStripe>("LoadingStripe");
    r.add<GoCr>("GoCr");
    r.add<FSlider>("FSlider");
    // The groups are loose: this type comes from the cameras folder but stands after the menu
    // types. No add uses the result of an earlier one.
    r.add<CameraMove>("CameraMove");
    r.add<GamePlayPickDrop>("GamePlayPickDrop");
    r.add<CounterDisplayManagerPickDrop>("CounterDisplayManagerPickDrop");
    r.add<FinishPointPickDropScript>("FinishPointPickDropScript");
    r.add<FreeMode>("FreeMode");
    r.add<FreeModeStage>("FreeModeStage");
    r.add<FreeModeOnly>("FreeModeOnly");
    r.add<NearestStationMarker>("NearestStationMarker");
    r.add<Autopilot>("Autopilot");
    r.add<ParkingAutopilot>("ParkingAutopilot");
    r.add<ParkingRoute>("ParkingRoute");
    r.add<BusPickDropBrakeActivatorDeActivator>("BusPickDropBrakeActivatorDeActivator");
    r.add<CarBrakeHandler>("CarBrakeHandler");
    r.add<pickAndDropMainScript>("pickAndDropMainScript");
    // A type nested in pickAndDropMainScript, registered without its outer class. It is the one
    // entry here whose string differs from the type as written in the code, and such a general
    // word is easily taken twice.
    r.add<pickAndDropMainScript::levels>("levels");
    r.add<PickUpPoint>("PickUpPoint");
    r.add<PickUpPassenger>("PickUpPassenger");
    r.add<pickPassengerGenerator>("pickPassengerGenerator");
    r.add<DropPoint>("DropPoint");
    r.add<DropPassengerGenerator>("DropPassengerGenerator");
    r.add<LevelDropPassenger>("LevelDropPassenger");
    r.add<CubeDropPassenger>("CubeDropPassenger");
    r.add<PassengerDestination>("PassengerDestination");
    r.add<DropPassenger>("DropPassenger");
    r.add<SingleLevelFunctionality>("SingleLevelFunctionality");
    r.add<BusEntryPoint>("BusEntryPoint");
    r.add<BusDoor>("BusDoor");
    r.add<PickAndDropLevelManager>("PickAndDropLevelManager");
    // The parking and timed parking scenes.
    r.add<GameManager>("GameManager");
    r.add<CollisionDetector>("CollisionDetector");
    r.add<GamePlayParking>("GamePlayParking");
    r.add<CounterDisplayManagerParking>("CounterDisplayManagerParking");
    r.add<FinishPointParking>("FinishPointParking");
    r.add<BusParkingHurdleScript>("BusParkingHurdleScript");
    r.add<BusExploded>("BusExploded");
    r.add<parkingLevelManager>("parkingLevelManager");
    // Sound components are added inside this call, so a new one belongs there and not in this
    // list.
    register_sound_components(r);
    // The result panels, the level records and the driving screen's read-outs.
    r.add<LevelResultPanel>("LevelResultPanel");
    r.add<LevelTargetTime>("LevelTargetTime");
    // Declared with the menu code, but listed here beside the result panels because the grouping
    // follows use, not folders.
    r.add<PickDropLevelRecords>("PickDropLevelRecords");
    r.add<Speedometer>("Speedometer");
    r.add<ObjectiveText>("ObjectiveText");
    r.add<ParkingProgressDisplay>("ParkingProgressDisplay");
    // The living town: traffic, lights, pedestrians, scenery and the compass.
    register_traffic_components(r);
    // The names added by these functions share one registry with the list above, so a new name has
    // to differ from theirs as well.
    register_scenery_components(r);
    register_navigation_components(r);
}

}  // namespace game
