// A program on the window layer that only starts: "started" once it has a display.
#include "platform/ui/App.h"

#include <cstdio>

namespace {

class Probe : public CWinApp {
public:
    BOOL InitInstance() override {
        std::puts("started");
        return FALSE;
    }
};

Probe theApp;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
