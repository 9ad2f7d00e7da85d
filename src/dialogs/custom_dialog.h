// The custom field dialog.
#pragma once

int custom_field_dialog();
