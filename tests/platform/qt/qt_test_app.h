#pragma once
// Until the installer's, the melody editor's and the setup's tests include the support header.
#include "tests/support/test_app.h"

using testing_support::testApp;
