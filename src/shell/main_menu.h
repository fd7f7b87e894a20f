// The main menu and the Data Entry/Edit menu with their dispatch.
#pragma once

namespace vorta {

struct App;

// Opens the main menu window and acts on choices; returns on ESC with its window still open.
void MainMenu(App& app);
void DataEntryMenu(App& app);

}  // namespace vorta
