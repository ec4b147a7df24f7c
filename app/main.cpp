#include <cstdio>

int main() {
    std::puts("stonewake: the game host is not built yet.");
    return 0;
}
