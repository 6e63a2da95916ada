// Input scripts (--input): a clean InputScriptError or a script.
#include "fuzz/FuzzSupport.hpp"
#include "platform/input/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "input.json");
    BQ_FUZZ_LOADER("InputScript::load", bq::InputScriptError, (void)bq::InputScript::load(file));
    return 0;
}
