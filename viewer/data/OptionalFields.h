// Catalogues made by other programs may lack a column the viewer reads (a tblBook without 备注), and their
// other columns still count: the catalogue readers read fields through here, where a column the result does
// not have reads as Null, as a missing value does.
#pragma once

#include "data/DataAccess.h"

QVariant FieldOrNull(const Recordset& records, const QString& name);
