#pragma once
// The store tests' folder: a fresh one per test, with the save file's place.
#include "tests/common/TempDir.h"

namespace store_test {

class TempDir : public testkit::TempDir {
public:
    TempDir() : testkit::TempDir("store") {}
    std::filesystem::path save_file() const { return path() / "save.db"; }
};

using testkit::read_bytes;
using testkit::write_bytes;

}  // namespace store_test
