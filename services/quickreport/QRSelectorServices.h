// QRSelectorServices: the report objects of the call-back's quick-report selectors: off-screen areas
// whose reference is the id the selectors' handle records carry.
#pragma once

struct QuickReportSelectorServices;

QuickReportSelectorServices QuickReportSelectorServicesOfAreas();
