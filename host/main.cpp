/*
 * Hands the process arguments to hostMain and returns its result.
 */
#include "HostMain.h"

int main(int argc, char** argv)
{
    return varnoq::host::hostMain(argc, argv);
}
