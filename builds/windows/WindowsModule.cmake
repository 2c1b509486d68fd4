# What the Windows build adds to a plug-in module from the identity settings of
# builds/PluginIdentity.cmake: the version resource with the application
# manifest, and a module-definition file that fixes the entry points and the
# name the export table gives the module. JUCE 7.0.5 writes a resource file for
# apps only, never for plug-ins.
enable_language(RC)

set(FERROWEN_WINDOWS_BUILD_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Quotes are doubled inside resource-script strings.
function(_ferrowen_rc_text out_var text)
    string(REPLACE "\"" "\"\"" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# ferrowen_add_windows_module_info(<target> EXPORT_NAME <name.dll> EXPORTS <symbol>...)
function(ferrowen_add_windows_module_info target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT_NAME" "EXPORTS")

    string(REPLACE "." ";" version_parts "${FERROWEN_VERSION}")
    list(LENGTH version_parts version_part_count)
    if(NOT version_part_count EQUAL 3)
        message(FATAL_ERROR "FERROWEN_VERSION must be major.minor.patch, not ${FERROWEN_VERSION}")
    endif()
    list(JOIN version_parts "," FERROWEN_RC_FILE_VERSION)
    string(APPEND FERROWEN_RC_FILE_VERSION ",0")

    _ferrowen_rc_text(FERROWEN_RC_COMPANY_NAME "${FERROWEN_COMPANY_NAME}")
    _ferrowen_rc_text(FERROWEN_RC_COPYRIGHT    "${FERROWEN_COMPANY_COPYRIGHT}")
    _ferrowen_rc_text(FERROWEN_RC_DESCRIPTION  "${FERROWEN_PRODUCT_NAME}")
    _ferrowen_rc_text(FERROWEN_RC_PRODUCT_NAME "${FERROWEN_PRODUCT_NAME}")
    _ferrowen_rc_text(FERROWEN_RC_VERSION      "${FERROWEN_VERSION}")
    set(FERROWEN_RC_MANIFEST "${FERROWEN_WINDOWS_BUILD_DIR}/Module.manifest")

    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_windows")
    configure_file("${FERROWEN_WINDOWS_BUILD_DIR}/ModuleVersion.rc.in" "${generated}/ModuleVersion.rc" @ONLY)

    set(FERROWEN_MODULE_EXPORT_NAME "${arg_EXPORT_NAME}")
    list(TRANSFORM arg_EXPORTS PREPEND "    ")
    list(JOIN arg_EXPORTS "\n" FERROWEN_MODULE_EXPORTS)
    configure_file("${FERROWEN_WINDOWS_BUILD_DIR}/ModuleExports.def.in" "${generated}/ModuleExports.def" @ONLY)

    target_sources(${target} PRIVATE "${generated}/ModuleVersion.rc" "${generated}/ModuleExports.def")
    set_source_files_properties("${generated}/ModuleVersion.rc" PROPERTIES
        OBJECT_DEPENDS "${FERROWEN_RC_MANIFEST}")
endfunction()
