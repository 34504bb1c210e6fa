# Two font sets for the suites and bench/startup, as FONTCONFIG_FILE files in the build tree:
# fonts/package.conf names only the faces the package depends on (Liberation, TeX Gyre) and
# DejaVu where it is installed, with the system's rules; fonts/dejavu.conf names DejaVu alone.
# A set whose fonts this machine lacks is not written.
find_program(TALLIX_FC_LIST fc-list)

# The folder that holds a family's files, as fontconfig lists them; empty where it has none.
function(tallix_font_folder family variable)
    set(folder "")
    if(TALLIX_FC_LIST)
        execute_process(COMMAND ${TALLIX_FC_LIST} "${family}" file
            OUTPUT_VARIABLE files ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        string(REGEX MATCH "^[^:\n]+" first "${files}")
        if(first)
            get_filename_component(folder "${first}" DIRECTORY)
        endif()
    endif()
    set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

function(tallix_write_font_set file rules)
    set(body "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n")
    string(APPEND body "<fontconfig>\n")
    foreach(folder IN LISTS ARGN)
        string(APPEND body "  <dir>${folder}</dir>\n")
    endforeach()
    if(rules)
        string(APPEND body "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n")
    endif()
    string(APPEND body "  <cachedir>/var/cache/fontconfig</cachedir>\n")
    string(APPEND body "  <cachedir>${CMAKE_BINARY_DIR}/fonts/cache</cachedir>\n</fontconfig>\n")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fonts/${file} CONTENT "${body}" @ONLY)
endfunction()

tallix_font_folder("Liberation Sans" tallix_liberation_folder)
tallix_font_folder("TeX Gyre Pagella" tallix_texgyre_folder)
tallix_font_folder("DejaVu Sans" tallix_dejavu_folder)
set(TALLIX_FONT_SETS "")
if(tallix_liberation_folder AND tallix_texgyre_folder)
    tallix_write_font_set(package.conf ON ${tallix_liberation_folder} ${tallix_texgyre_folder}
        ${tallix_dejavu_folder})
    list(APPEND TALLIX_FONT_SETS package)
endif()
if(tallix_dejavu_folder)
    tallix_write_font_set(dejavu.conf OFF ${tallix_dejavu_folder})
    list(APPEND TALLIX_FONT_SETS dejavu)
endif()
