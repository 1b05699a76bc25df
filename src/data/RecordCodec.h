#pragma once
// Little-endian field access into a 512-byte record, position by position. Reading past
// the record's end is refused (the reader remembers it), so that a length taken from a
// damaged file cannot run outside the record.

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/DirectFile.h"
#include "text/FixedText.h"

namespace veldo {

class RecordWriter {
 public:
  explicit RecordWriter(Record& rec) : rec_(rec) {}
  void u8(std::uint8_t v) { put(&v, 1); }
  void logical(bool v) { u8(v ? 255 : 0); }
  void i16(std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    std::uint8_t b[2] = {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
    put(b, 2);
  }
  void f32(float v) {
    auto u = std::bit_cast<std::uint32_t>(v);
    std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                         static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    put(b, 4);
  }
  template <std::size_t N>
  void text(const FixedText<N>& t) {
    put(reinterpret_cast<const std::uint8_t*>(t.data()), N);
  }
  int pos() const { return pos_; }

 private:
  void put(const std::uint8_t* p, int n) {
    if (pos_ + n > kRecordSize) {
      overflow_ = true;
      return;
    }
    std::memcpy(rec_.data() + pos_, p, static_cast<std::size_t>(n));
    pos_ += n;
  }
  Record& rec_;
  int pos_ = 0;
  bool overflow_ = false;
};

class RecordReader {
 public:
  explicit RecordReader(const Record& rec) : rec_(rec) {}
  std::uint8_t u8() {
    std::uint8_t v = 0;
    get(&v, 1);
    return v;
  }
  bool logical() { return u8() != 0; }
  std::int16_t i16() {
    std::uint8_t b[2] = {};
    get(b, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  }
  float f32() {
    std::uint8_t b[4] = {};
    get(b, 4);
    std::uint32_t u = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                      (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
    return std::bit_cast<float>(u);
  }
  template <std::size_t N>
  void text(FixedText<N>& t) {
    get(reinterpret_cast<std::uint8_t*>(t.data()), N);
  }
  // The same reads into a field, so that one field list serves writing and reading.
  void u8(std::uint8_t& v) { v = u8(); }
  void logical(bool& v) { v = logical(); }
  void i16(std::int16_t& v) { v = i16(); }
  void f32(float& v) { v = f32(); }
  int pos() const { return pos_; }
  bool overrun() const { return overrun_; }

 private:
  void get(std::uint8_t* p, int n) {
    if (pos_ + n > kRecordSize) {
      overrun_ = true;
      return;
    }
    std::memcpy(p, rec_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
  }
  const Record& rec_;
  int pos_ = 0;
  bool overrun_ = false;
};

}  // namespace veldo
