// The text of save files: UTF-16 code units, the character cipher on them, and the bytes on
// disk. Files are UTF-8 without a byte-order mark; a code unit that the cipher turned into a
// lone surrogate is stored as its own three-byte sequence (generalised UTF-8) so that every
// key reads back. On reading, a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE.
#pragma once

#include <string>
#include <string_view>

namespace Orvane::GameSaver::text {

/// Code units of generalised UTF-8 `bytes`. Returns false at the first byte that does not
/// start a valid sequence (its offset in `errorOffset`).
bool DecodeUtf8(std::string_view bytes, std::u16string& out, size_t& errorOffset);

/// Generalised UTF-8 of `units`: surrogate pairs as four bytes, lone surrogates as three.
void EncodeUtf8(std::u16string_view units, std::string& out);

/// Every code unit XORed with the low 16 bits of `key`; the same call undoes it.
void EncryptOrDecrypt(std::u16string& units, int key);

/// The bytes to store for UTF-8 `plain` under `key` (0: the text itself).
std::string EncodeFileText(std::string_view plain, int key);

/// The plain UTF-8 text held by file `bytes` under `key`. Returns false with `error` set
/// when the bytes are not text in the encoding their byte-order mark (or its absence) says.
bool DecodeFileText(std::string_view bytes, int key, std::string& plain, std::string& error);

}  // namespace Orvane::GameSaver::text
