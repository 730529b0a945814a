# Warnings and sanitizers shared by every target of the project.
add_library(fiscal_options INTERFACE)
target_compile_options(fiscal_options INTERFACE -Wall -Wextra)

if(FISCAL_SANITIZE)
  target_compile_options(fiscal_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(fiscal_options INTERFACE -fsanitize=address,undefined)
endif()
