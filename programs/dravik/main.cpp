#include "programs/dravik/dravik.h"
#include "window/application.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, DravikLayout);
}
