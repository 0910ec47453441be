/*
 * Hands the arguments, without the program name, to RunOvTurn and returns its exit code.
 */
#include <iostream>

#include "OvTurn.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return ov::RunOvTurn(args, std::cout, std::cerr);
}
