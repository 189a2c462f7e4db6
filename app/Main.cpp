// vemlo-slideshow: the program entry. It takes no arguments.

#include <exception>
#include <iostream>

#include "app/Unit1.h"
#include "framework/Application.h"

int main() {
  try {
    vemlo::TApplication application;
    application.CreateForm<vemlo::TForm1>(vemlo::TSlideshowSetup::Defaults());
    application.Run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-slideshow: " << e.what() << '\n';
    return 1;
  }
}
