#include "app/run_app.h"

int main(int argc, char** argv) {
  return kelu::app::run_app(argc, argv);
}
