// Whether a key is closed: the hand key's one vocabulary, from the game port's bit
// to every input and detector that closes it.
#pragma once

namespace pc {

enum class KeyState { Up, Down };

}  // namespace pc
