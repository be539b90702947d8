/*
 * Runs Dravik from its registry entry; RunProgram's result is the exit status.
 */
#include "programs/layouts.h"
#include "window/application.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, DravikProgram);
}
