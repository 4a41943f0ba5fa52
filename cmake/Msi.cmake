# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows Installer package's identity: one UpgradeCode for every
# version of the product, and a ProductCode derived from a version, so that
# a rebuild of the same version gives the same package. Read by the
# packaging and by the tests that check the package.
set(MSI_UPGRADE_CODE 2621C0D0-73C0-4E93-957D-498FC33141A0)
function(trompila_msi_product_code version out)
  string(UUID code NAMESPACE ${MSI_UPGRADE_CODE} NAME "TROMPILA ${version}" TYPE SHA1 UPPER)
  set(${out} ${code} PARENT_SCOPE)
endfunction()
