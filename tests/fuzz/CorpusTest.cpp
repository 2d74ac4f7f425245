// Every input of the fuzz corpora (the seeds and whatever a fuzzing run kept, crash inputs
// included) is replayed through its reader under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/Targets.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

// One test instance per fuzz target; the target's name also selects its corpus folder.
class Corpus : public ::testing::TestWithParam<fuzz::NamedTarget> {};

}  // namespace
namespace fuzz {
// Has to live in the namespace of NamedTarget, because gtest finds it by argument-dependent
// lookup.
void PrintTo(const NamedTarget& t, std::ostream* os) {
    *os << t.name;
}
}  // namespace fuzz
namespace {

TEST_P(Corpus, EveryKeptInputIsReadWithoutAFault) {
    const fs::path dir =
        fs::path(VESPER_TEST_DIR).parent_path() / "fuzz" / "corpus" / GetParam().name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) inputs.push_back(e.path());
    // Directory iteration order is unspecified, so sorting keeps the replay order the same between
    // runs.
    std::sort(inputs.begin(), inputs.end());
    // An empty folder would otherwise pass without having replayed anything.
    EXPECT_FALSE(inputs.empty()) << "no seeds in " << dir;
    for (const fs::path& p : inputs) {
        SCOPED_TRACE(p.string());
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // Nothing is asserted about the outcome: an input may be rejected, it just must not crash
        // the reader.
        GetParam().run(bytes.data(), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, Corpus, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& param) {
                             std::string n = param.param.name;
                             // gtest advises against underscores in test names; the shortened
                             // names must still differ from one another.
                             n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                             return n;
                         });

}  // namespace
}  // namespace vesper
