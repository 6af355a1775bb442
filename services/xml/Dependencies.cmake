# libxml2 reads the SOAP envelopes (a SAX parse from memory, never from the network); Xerces-C parses the
# documents of the DOM commands and Xalan-C runs the XSLT transformations.
pkg_check_modules(XML_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(XML_XERCES REQUIRED IMPORTED_TARGET xerces-c)
find_library(XML_XALAN xalan-c)
find_library(XML_XALAN_MESSAGES xalanMsg)
find_path(XML_XALAN_INCLUDE xalanc/XalanTransformer/XalanTransformer.hpp)
if(NOT XML_XALAN OR NOT XML_XALAN_MESSAGES OR NOT XML_XALAN_INCLUDE)
  message(FATAL_ERROR "services/xml needs Xalan-C (Debian package libxalan-c-dev)")
endif()
target_include_directories(${target} PUBLIC ${XML_XALAN_INCLUDE})
target_link_libraries(${target} PUBLIC PkgConfig::XML_LIBXML2 PkgConfig::XML_XERCES ${XML_XALAN} ${XML_XALAN_MESSAGES})
