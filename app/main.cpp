#include <cstdio>

int main()
{
    std::puts("Tallinor: the main window is not built yet.");
    return 0;
}
