// Shared constants and the interfaces between the front end, the sector
// images and the save file writer.
#ifndef NULLFORM_H
#define NULLFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr std::size_t SECTOR_SIZE = 512;      // bytes in one disk sector
constexpr std::int32_t SECTOR_COUNT = 14;     // boot sector, two FATs, root directory
constexpr std::size_t SECTOR_NUMBER_SIZE = 4; // bytes of a record's sector number
constexpr std::size_t RECORD_SIZE = SECTOR_NUMBER_SIZE + SECTOR_SIZE;

// Stores the low `width` bytes of value at dst, least significant first, so the
// bytes on disk never depend on the host's byte order.
inline void store_le(unsigned char *dst, std::uint32_t value, std::size_t width)
{
	for (std::size_t i = 0; i < width; i++)
		dst[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFU);
}

// Fills sector with sector n of the empty disk; every number outside the
// system area gives a zero sector.
void make_sector_image(std::int32_t n, unsigned char (&sector)[SECTOR_SIZE]);

// Writes the whole save file to an open stream and closes it, reporting the
// first failure; returns 0 or 1.
int write_save_stream(std::FILE *stream);

// Creates or truncates path and writes the whole save file; returns 0 or 1.
int write_save_file(const char *path);

#endif
