// The preferences file: whatever it holds, opening it and saving again neither crashes nor throws.
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/Prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine(); // the game's keys are declared with their types
    const auto file = bq::fuzz::inputFile(data, size, "prefs/prefs.json");
    BQ_FUZZ_LOADER("Prefs::open", bq::fuzz::Never, {
        bq::Prefs prefs;
        if (prefs.open(file)) {
            prefs.setInt("levelReached", 1);
            prefs.save();
        }
    });
    std::error_code ec;
    std::filesystem::remove_all(file.parent_path(), ec); // the backups of damaged files
    return 0;
}
