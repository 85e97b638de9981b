// fistlab: runs one of the six programs in a real window.
#include <iostream>

int main() {
  std::cerr << "fistlab: the window host is not built yet\n";
  return 1;
}
