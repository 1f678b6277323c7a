#include <iostream>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::parse_options(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "busgame: " << parsed.error << std::endl;
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage_text();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << app::version_text() << std::endl;
        return 0;
    }
    return app::run_app(parsed.options, std::cout, std::cerr);
}
