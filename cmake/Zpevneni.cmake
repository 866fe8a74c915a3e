# kelvor_zpevneni(target ...): the hardening that Debian builds its packages with (dpkg-buildflags
# with hardening=+all): checked buffers of the C library (FORTIFY, which needs optimizing; level 3
# also checks buffers whose size is known only at run time, as the grid's are), stack protection,
# read-only relocations bound at start (relro, BIND_NOW). For every shipped file and the libraries
# whose code the program holds.
function(kelvor_zpevneni)
  foreach(t ${ARGN})
    target_compile_options(${t} PRIVATE -fstack-protector-strong -fstack-clash-protection -fcf-protection
                           "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
    target_link_options(${t} PRIVATE LINKER:-z,relro LINKER:-z,now)
  endforeach()
endfunction()
