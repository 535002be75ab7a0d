// The reference for the headless start: the least a C++ program does before its first line of
// output (the C++ runtime loaded and started, one line written). HeadlessStartBench starts it
// and the game in the same loop.
#include <iostream>

int main() {
    std::cout << "ready" << std::endl;
    return 0;
}
