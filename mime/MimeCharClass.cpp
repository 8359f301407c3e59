/*
 * Defines the byte class table that the MimeIs functions index and the upper-case hex digit
 * string.
 */
#include "mime/MimeCharClass_p.h"

namespace {
constexpr uint8_t C = mime::MIME_CONTROL;
constexpr uint8_t S = mime::MIME_SPACE;
constexpr uint8_t A = mime::MIME_ALNUM;
constexpr uint8_t P = mime::MIME_PUNCT;
constexpr uint8_t X = mime::MIME_SPECIAL;
constexpr uint8_t H = mime::MIME_HEXDIGIT;
}

// One entry per byte from 0x00 to 0x7F, eight per row, each the OR of its class bits.
const uint8_t kMimeCharClass[128] = {
    C, C, C, C, C, C, C, C,
    C, C|S, C|S, C|S, C|S, C|S, C, C,
    C, C, C, C, C, C, C, C,
    C, C, C, C, C, C, C, C,
    S, P, P|X, P, P, P, P, P,
    P|X, P|X, P, P, P|X, P, P|X, P,
    A|H, A|H, A|H, A|H, A|H, A|H, A|H, A|H,
    A|H, A|H, P|X, P|X, P|X, P|X, P|X, P,
    P|X, A|H, A|H, A|H, A|H, A|H, A|H, A,
    A, A, A, A, A, A, A, A,
    A, A, A, A, A, A, A, A,
    A, A, A, P|X, P|X, P|X, P, P,
    P, A|H, A|H, A|H, A|H, A|H, A|H, A,
    A, A, A, A, A, A, A, A,
    A, A, A, A, A, A, A, A,
    A, A, A, P, P, P, P, C,
};

// Index i holds the digit for value i; the seventeenth byte is the terminating NUL.
const char mime::kMimeHexDigits[17] = "0123456789ABCDEF";
