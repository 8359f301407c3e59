#include "mime/CodecRegistry.h"
#include "mime/MimeStreamDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string WholeDecode(const char* encoding, const std::string& in)
{
    const auto codec = mime::CreateCodec(encoding);
    codec->SetInput(in.data(), static_cast<int32_t>(in.size()), false);
    std::string out(static_cast<size_t>(codec->GetOutputLength()), '\0');
    out.resize(static_cast<size_t>(codec->GetOutput(out.data(), static_cast<int32_t>(out.size()))));
    return out;
}

std::string PieceDecode(const char* encoding, const std::string& in, size_t piece)
{
    CMimeStreamDecoder decoder(encoding);
    std::string out;
    for (size_t at = 0; at < in.size(); at += piece)
        decoder.Feed(std::string_view(in).substr(at, piece), out);
    decoder.Finish(out);
    return out;
}

// Fed in pieces of every size up to the whole, so that every boundary falls inside a base64 group, an escape
// and a soft line break somewhere, each content decodes as the codec decodes it whole.
TEST(MimeStreamDecoder, PiecesDecodeAsTheWholeContent)
{
    const struct {
        const char* encoding;
        std::string in;
        std::string expected;
    } cases[] = {
        {"base64", "SGVsbG8s\r\nIHdvcmxk\r\nIQ==\r\n", "Hello, world!"},
        {"BASE64", "SGV sbG8*\r\nh", "Hello!"},        // stray bytes skipped, the name in any case
        {"base64", "SGk=SGVsbG8=", "Hi"},                // nothing after the padding counts
        {"base64", "SGVsbG", "Hell"},                     // a group cut short gives what it holds
        {"quoted-printable", "caf=C3=A9 =\r\nsoft=3d=\r\nbreaks\r\n", "caf\xC3\xA9 soft=breaks\r\n"},
        {"quoted-printable", "a==41b=x=\r\n=e9", "a=41bx\xE9"}, // "=" before a non-escape gives that byte
        {"quoted-printable", "end=4", "end"},            // an escape cut off by the end is dropped
        {"quoted-printable", "end=", "end"},
        {"quoted-printable", "=\r=\n=\r\n", "\r\n"},
        {"7bit", "as =3D is\r\n", "as =3D is\r\n"},
        {"x-unknown", "kept", "kept"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(WholeDecode(c.encoding, c.in), c.expected) << c.in;
        for (size_t piece = 1; piece <= c.in.size(); ++piece)
            EXPECT_EQ(PieceDecode(c.encoding, c.in, piece), c.expected)
                << c.encoding << " [" << c.in << "] by " << piece;
    }
}

} // namespace
