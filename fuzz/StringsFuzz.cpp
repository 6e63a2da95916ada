// String tables: a damaged table is logged and empty, never a crash; lookups still answer.
#include <fstream>

#include "fuzz/FuzzSupport.hpp"
#include "platform/locale/LocalizationSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "strings/xx.json");
    std::ofstream(file.parent_path() / "locales.json") << R"({"locales": ["en", "xx"]})";
    BQ_FUZZ_LOADER("LocalizationSettings", bq::fuzz::Never, {
        bq::LocalizationSettings::reset();
        bq::LocalizationSettings::setStringsDirectory(file.parent_path());
        (void)bq::LocalizationSettings::getString("xx", "menu", "play");
        (void)bq::LocalizationSettings::hasString("xx", "ui", "ok");
    });
    return 0;
}
