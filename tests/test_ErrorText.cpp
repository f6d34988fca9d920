/*
 * Checks the German error texts. Each errno value gets a fixed German reason, and an unknown code
 * gets a general one. DescribeError writes that reason followed by the C library's strerror text
 * in parentheses. A second test shrinks the buffer byte by byte to show the cut stays inside the
 * buffer, always ends the string and never splits a UTF-8 character.
 */
#include "ErrorText.h"

#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// True when the bytes are whole UTF-8 characters, none cut off.
bool WholeUtf8(const std::string &text)
{
    // Decoding replaces a cut multi-byte sequence, so the re-encoded bytes match the input only
    // when every character is whole.
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8() == QByteArray::fromStdString(text);
}

} // namespace

TEST(ErrorText, GermanReasonWithTheLibrarysWordsAsDetail)
{
    const struct {
        int error;
        const char *reason;
    } rows[] = {
        {EACCES, "keine Berechtigung"},
        {EROFS, "der Datenträger ist schreibgeschützt"},
        {ENOSPC, "kein Platz mehr auf dem Datenträger"},
        {-12345, "Systemfehler"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.error);
        EXPECT_STREQ(GermanErrorReason(row.error), row.reason);
        // 256 bytes is taken as room for the whole text, so the result can be compared with the
        // reason plus the full library detail.
        char text[256];
        DescribeError(row.error, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string(row.reason) + " (" + std::strerror(row.error) + ")");
    }
}

// However short the buffer: nothing written beyond it, always ended, never half a character,
// and the German reason whole before any of the detail.
TEST(ErrorText, ShortBufferCutsSafely)
{
    const std::string reason = GermanErrorReason(EROFS); // umlauts: two bytes each
    char full[256];
    DescribeError(EROFS, full, sizeof full);
    for (size_t size = 0; size <= std::strlen(full) + 1; ++size) {
        SCOPED_TRACE(size);
        // Eight guard bytes past the given size catch any overrun; at size 0 they are the only
        // check.
        std::string buffer(size + 8, '#');
        DescribeError(EROFS, buffer.data(), size);
        EXPECT_EQ(buffer.substr(size), std::string(8, '#')) << "written beyond the buffer";
        if (size == 0)
            continue;
        const size_t end = buffer.find('\0');
        ASSERT_LT(end, size) << "not ended inside the buffer";
        const std::string text = buffer.substr(0, end);
        EXPECT_TRUE(WholeUtf8(text)) << text;
        if (size <= std::strlen(full)) {
            EXPECT_EQ(text, reason.substr(0, text.size())) << "the detail before the reason is whole";
        }
        if (size > reason.size() && size <= std::strlen(full)) {
            EXPECT_EQ(text, reason);
        }
        // The cut may step back at most four bytes (one UTF-8 character) from the size - 1 usable
        // bytes, capped at the reason's length. For example, size 10 must keep at least 5 bytes of
        // text.
        EXPECT_GE(text.size() + 4, std::min(size - 1, reason.size())) << "cut back too far";
    }
}
