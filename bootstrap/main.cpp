#include <cstdio>
int main() { std::puts("lanebeat"); return 0; }
