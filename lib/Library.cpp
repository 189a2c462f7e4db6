// libvemlo.so is its layers' static libraries linked whole (CMakeLists.txt
// beside this file); a shared library still needs one source of its own.
