// fistlab-run: the headless machine's command line.
#include <iostream>

int main() {
  std::cerr << "fistlab-run: the headless machine is not built yet\n";
  return 1;
}
