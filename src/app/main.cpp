/*
 * Hands the command line to App::run and returns its exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) { return tarvenza::App::run(argc, argv); }
