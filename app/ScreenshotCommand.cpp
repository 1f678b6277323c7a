/*
 * Adds the "screenshot" command, which checks its arguments and then passes the runtime, path and
 * size to the taker it was given. The path and size are checked before the taker, so a badly
 * written command gets the same message whether or not the program can draw.
 */
#include "app/ScreenshotCommand.h"

#include <charconv>

namespace app {

namespace {

// Each side must be used up by from_chars, so "1280x720x2" fails on the "x2" left over. `width`
// may already be changed when the height is refused, so the result must be checked first.
bool size_arg(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto number = [](const std::string& part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && out >= 16 && out <= 8192;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

}  // namespace

void add_screenshot_command(ScenarioCommands& commands, ScreenshotTaker taker) {
    commands.add("screenshot",
                 {"screenshot FILE [WIDTHxHEIGHT]", 1, 2, false, [taker](ScenarioContext& c) {
                      // Quotes are needed only for names with blanks.
                      const std::string path = c.arg(0).text;
                      std::string error;
                      if (path.empty()) return CommandResult::failure("the file name is empty");
                      int width = 1280, height = 720;
                      if (c.args().size() > 1 && !size_arg(c.arg(1).text, width, height))
                          return CommandResult::failure("'" + c.arg(1).text +
                                                        "' is not a size like 1280x720 (16 to 8192 a side)");
                      // Calling an empty std::function would throw, so a missing taker is turned
                      // into an ordinary failure.
                      if (!taker)
                          return CommandResult::failure("this program cannot draw: screenshots need the windowed game");
                      if (!taker(c.runtime(), path, width, height, error))
                          return CommandResult::failure("no screenshot: " + error);
                      return CommandResult::success();
                  }});
}

}  // namespace app
