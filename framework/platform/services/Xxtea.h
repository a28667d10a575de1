#pragma once

/// XXTEA (Corrected Block TEA) under a 128-bit key, with a framing of our own: the plain length
/// travels as a last 32-bit word inside the enciphered block, and keys shorter than 16 bytes are
/// padded with zero bytes (longer keys use their first 16 bytes). Words are little-endian.
///
/// Both functions set *outLength to 0 first. A returned buffer comes from malloc, holds one extra zero
/// byte after the *outLength counted bytes, and is the caller's to release with free(). No state is kept.

/// Enciphers `length` bytes; the result is 4 * (ceil(length / 4) + 1) bytes long. Never null.
unsigned char* xxtea_encrypt(unsigned char* data, unsigned int length, unsigned char* key, unsigned int keyLength,
                             unsigned int* outLength);

/// Deciphers a block made by xxtea_encrypt; null (and *outLength 0) when the block is not valid, which is
/// what a wrong key or a damaged block almost always gives.
unsigned char* xxtea_decrypt(unsigned char* data, unsigned int length, unsigned char* key, unsigned int keyLength,
                             unsigned int* outLength);
