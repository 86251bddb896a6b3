#include <cstdio>

int main() {
  std::puts("boxing");
  return 0;
}
