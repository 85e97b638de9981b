// The PC's 64K I/O port space. Devices claim port ranges; a port that no device
// claims reads 0xFF (an open data bus) and ignores writes.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  virtual std::uint8_t read(std::uint16_t port) = 0;
  virtual void write(std::uint16_t port, std::uint8_t value) = 0;
};

class IoBus {
 public:
  // The device must outlive the bus; a later claim of an overlapping range wins.
  void claim(std::uint16_t first_port, std::uint16_t last_port, IoDevice& device);
  std::uint8_t read(std::uint16_t port);
  void write(std::uint16_t port, std::uint8_t value);

 private:
  struct Claim {
    std::uint16_t first_port = 0;
    std::uint16_t last_port = 0;
    IoDevice* device = nullptr;
  };
  IoDevice* device_at(std::uint16_t port) const;
  std::vector<Claim> claims_;
};

inline constexpr std::uint8_t open_bus = 0xFF;

}  // namespace pc
