#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) { return cs::RunFromCommandLine(argc, argv); }
