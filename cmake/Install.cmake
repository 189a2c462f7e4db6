# What `make install` puts where, and how `make uninstall` takes it away.
#
#   bin/                       vemlo-slideshow, vemlo-render (their own folders)
#   lib/                       libvemlo.so (lib/), its CMake package and vemlo.pc
#   include/vemlo/<layer>/     the library's public headers
#   share/man/man1/            the programs' manual pages (docs/man/)
#   share/applications/        the slideshow's desktop entry (data/)
#   xscreensaver's config dir  the slideshow's hack description (data/)

add_subdirectory(lib)
add_subdirectory(docs/man)
add_subdirectory(data)

# `make uninstall` runs this with the manifest the last install wrote.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake.in ${PROJECT_BINARY_DIR}/vemlo-uninstall.cmake
               @ONLY)
