// libFuzzer target for the high-score table text as it is kept in the
// registry. Each input is a table text; reading it into a table, writing the
// table back and computing its check value must never crash, leak or step
// into undefined behaviour, and reading fills no entry past the table's end.
//
//   ./dev fuzz [SECONDS]    or: fuzz_scores_table_text -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Utf8Text.h"
#include "scores/HighScoreText.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr unsigned kEntries = 10;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    HIGHSCORE table[kEntries + 1];
    table[kEntries].name = "past the end";
    table[kEntries].score = 7;

    ReadHighScoreTableText(ZnString(bytes.c_str()), table, kEntries);
    Check(table[kEntries].name == "past the end" && table[kEntries].score == 7);
    const ZnString written = HighScoreTableText(table, kEntries);
    Check(HighScoreCheckValue(written).GetLength() == 32);
    // Whatever the bytes, the table is stored as UTF-8, and its first name
    // reads back as it was read.
    Check(IsUtf8(written.str()));
    HIGHSCORE again[kEntries];
    ReadHighScoreTableText(written, again, kEntries);
    Check(table[0].score == 0 || again[0].name == table[0].name);
    return 0;
}
