/*
 * Routes each port access to the device whose claimed range holds the port, both ends included.
 */
#include "pc/io_bus.h"

namespace pc {

void IoBus::claim(std::uint16_t first_port, std::uint16_t last_port, IoDevice& device) {
  claims_.push_back({first_port, last_port, &device});
}

IoDevice* IoBus::device_at(std::uint16_t port) const {
  // Searching from the newest claim backwards is what lets it override older ones.
  for (auto it = claims_.rbegin(); it != claims_.rend(); ++it) {
    if (port >= it->first_port && port <= it->last_port) return it->device;
  }
  return nullptr;
}

std::uint8_t IoBus::read(std::uint16_t port) {
  IoDevice* device = device_at(port);
  return device ? device->read(port) : open_bus;
}

void IoBus::write(std::uint16_t port, std::uint8_t value) {
  if (IoDevice* device = device_at(port)) device->write(port, value);
}

}  // namespace pc
