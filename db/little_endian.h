// The one little-endian codec of the file formats: every module that reads
// or writes integers or doubles in a stored file goes through these, so the
// byte order is written down in one place (and a big-endian host would need
// one change).
//
//   16-bit  v        bytes  v & FF, v >> 8
//   32-bit  v        bytes  v & FF, (v >> 8) & FF, (v >> 16) & FF, v >> 24
//   float   IEEE 754 binary32, its 32 bits as a 32-bit integer
//   double  IEEE 754 binary64, its 64 bits least significant byte first
//
// The loads take unaligned pointers; nothing here checks bounds (the callers
// check their fields against their records).
#pragma once
#include <cstdint>
#include <cstring>

namespace db::le {

inline std::uint16_t load16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t loadInt16(const std::uint8_t* p) { return std::int16_t(load16(p)); }
inline std::uint32_t load32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline std::int32_t loadInt32(const std::uint8_t* p) { return std::int32_t(load32(p)); }

inline void store16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void storeInt16(std::uint8_t* p, std::int16_t v) { store16(p, std::uint16_t(v)); }
inline void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline void storeInt32(std::uint8_t* p, std::int32_t v) { store32(p, std::uint32_t(v)); }

inline std::uint64_t load64(const std::uint8_t* p) {
    return std::uint64_t(load32(p)) | (std::uint64_t(load32(p + 4)) << 32);
}
inline void store64(std::uint8_t* p, std::uint64_t v) {
    store32(p, std::uint32_t(v));
    store32(p + 4, std::uint32_t(v >> 32));
}

inline float loadFloat(const std::uint8_t* p) {
    std::uint32_t bits = load32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double loadDouble(const std::uint8_t* p) {
    std::uint64_t bits = load64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline void storeDouble(std::uint8_t* p, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    store64(p, bits);
}

}  // namespace db::le
