// Install script of the Ratefix setup (Windows-1252).
// Pages: welcome, licence, target folder and shortcuts, game options, copying, done.
// Every page is a window of its own; its buttons set "wahl" and close it.
//
// The language has no early return (a return ends only its own block), comparisons bind
// tighter than && and ||, and those bind tighter than + and -: hence the flags and the
// parentheses below.

int wahl;          // 0 window closed, 1 next, 2 back, 3 cancel confirmed
int schritt;       // page shown by main: 1 to 4; 0 cancelled; 5 install
string aktuell;    // name of the page window on screen
string ziel;       // target folder, ending in a backslash
string dateien[];  // ids of the embedded files to install, 1 to dateianzahl
int dateianzahl;
bool fehler;
string programmOrdner;   // the system's folder for programs, asked once
bool programmOrdnerGefragt;
bool abgebrochen;        // the user cancelled while the files were copied
string laengsterName;    // the longest name of a file installed into ziel

// A text that names ziel without its trailing separator, for showing it.
string zielAnzeige() {
  return replace(ziel + "|", trenner() + "|", "");
}

string jaNein(bool b) {
  string s;
  s = "Nein";
  if (b) s = "Ja";
  return s;
}

// The system's folder for programs, asked once: a system that cannot name it says so once,
// not at every path built from it.
string programmeOrdner() {
  if (!programmOrdnerGefragt) {
    programmOrdner = getProgramFilesDir();
    programmOrdnerGefragt = TRUE;
  }
  return programmOrdner;
}

// The folder separator of the system: the path of the program folder shows which one it uses.
string trenner() {
  string s;
  string programme;
  programme = programmeOrdner();
  s = "\";
  if (replace(programme, "/", "") != programme) s = "/";
  return s;
}

// A folder path with exactly one separator at its end.
string mitTrenner(string pfad) {
  string t;
  string anderer;
  string s;
  t = trenner();
  anderer = "/";
  if (t == "/") anderer = "\";
  s = replace(pfad + t, anderer, t);
  s = replace(s, t + t, t);
  return s;
}

// Whether ordner + laengsterName still fits in a text of the language (255 characters). Cut, the
// path no longer ends in the name; the name replaced by one character leaves room for a marker
// that shows whether it did.
bool passtRein(string ordner) {
  string ende;
  ende = replace(ordner + laengsterName, laengsterName, chr(1)) + chr(2);
  return replace(ende, chr(1) + chr(2), "") != ende;
}

// Whether the text begins with `anfang`, and the text without it (only when it does).
bool beginntMit(string text, string anfang) {
  return replace(chr(1) + text, chr(1) + anfang, "") != (chr(1) + text);
}

string ohneAnfang(string text, string anfang) {
  return replace(chr(1) + text, chr(1) + anfang, "");
}

// A folder typed without its start is a folder in the user's home; "~" stands for the home.
string absoluterOrdner(string text) {
  string s;
  s = text;
  if (beginntMit(s, "~")) {
    s = ohneAnfang(s, "~");
    if (beginntMit(s, "/")) s = ohneAnfang(s, "/");
    else if (beginntMit(s, "\")) s = ohneAnfang(s, "\");
    s = getHomeDir() + trenner() + s;
  } else if (!beginntMit(s, "/") && !beginntMit(s, "\")) s = getHomeDir() + trenner() + s;
  return s;
}

// KB, or MB with one decimal from 1024 KB on.
string groesse(int kb) {
  string s;
  s = inttostr(kb) + " KB";
  if (kb >= 1024) s = inttostr(kb / 1024) + "," + inttostr(((kb * 10) / 1024) - ((kb / 1024) * 10)) + " MB";
  return s;
}

// What the files of the package take on the disk, in KB, a block for each file's end.
int platzBedarf() {
  int i;
  int nr;
  int kb;
  kb = 0;
  for (i = 1; i <= dateianzahl; i++) {
    nr = dateiNummer(dateien[i]);
    if (nr > 0) kb = kb + (getFileSizeFromXML("xml.binfiles.file[" + inttostr(nr) + "].bin") / 1024) + 4;
  }
  return kb + 64;  // the record, the links and the uninstaller's entry
}

bool abbruchBestaetigt() {
  return askYesNo("Wollen Sie das Setup wirklich abbrechen?" + #13 + "Ratefix wird dann nicht installiert.");
}

// Number of the embedded file with this id, 0 when the package lacks it.
int dateiNummer(string id) {
  int n;
  int i;
  int gefunden;
  gefunden = 0;
  n = getTokenNumber("xml.binfiles.file");
  for (i = 1; i <= n; i++) {
    if ((gefunden == 0) && (getStringFromXML("xml.binfiles.file[" + inttostr(i) + "].id") == id)) gefunden = i;
  }
  return gefunden;
}

// ---------------------------------------------------------------- event handlers

bool ordnerGueltig() {
  bool ok;
  string text;
  int frei;
  int bedarf;
  ok = TRUE;
  text = getCaption("ordnerEdit");
  if (text == "") {
    ok = FALSE;
    messageBox("Bitte geben Sie einen Zielordner an.");
  } else if (extractFileDrive(text) != "") {
    ok = FALSE;
    messageBox("Bitte geben Sie den Zielordner ohne Laufwerksbuchstaben an.");
  }
  if (ok && (absoluterOrdner(text) != text)) {
    // Nothing is written to a folder that depends on where the setup was started.
    text = absoluterOrdner(text);
    setCaption("ordnerEdit", text);
    messageBox("Der Zielordner ist als Ordner in Ihrem persönlichen Ordner zu verstehen:" + #13 + text);
  }
  if (ok && !passtRein(mitTrenner(text))) {
    ok = FALSE;
    messageBox("Der Pfad des Zielordners ist zu lang." + #13 + "Mit den Dateien von Ratefix darin würde er länger als 255 Zeichen. Bitte wählen Sie einen Ordner mit kürzerem Pfad.");
  }
  if (ok) {
    ziel = mitTrenner(text);
    frei = getFreeDiskSpace(ziel);
    bedarf = platzBedarf();
    if ((frei >= 0) && (frei < bedarf)) {
      ok = FALSE;
      messageBox("Im Zielordner ist nicht genug Platz frei." + #13 + "Ratefix braucht " + groesse(bedarf) + ", frei sind " + groesse(frei) + ": es fehlen " + groesse(bedarf - frei) + ". Bitte wählen Sie einen anderen Ordner oder schaffen Sie Platz.");
    }
  }
  if (ok) {
    if (directoryExists(ziel)) ok = askYesNo("Der Ordner " + text + " existiert bereits." + #13 + "Vorhandene Dateien von Ratefix darin werden ersetzt. Trotzdem hier installieren?");
  }
  return ok;
}

void weiterKlick(string sender) {
  bool ok;
  ok = TRUE;
  if (aktuell == "ordner") ok = ordnerGueltig();
  if (ok) {
    wahl = 1;
    closeForm(aktuell);
  }
}

void zurueckKlick(string sender) {
  wahl = 2;
  closeForm(aktuell);
}

void abbrechenKlick(string sender) {
  if (abbruchBestaetigt()) {
    wahl = 3;
    closeForm(aktuell);
  }
}

void kopieAbbruch(string sender) {
  if (askYesNo("Wollen Sie die Installation wirklich abbrechen?" + #13 + "Die schon kopierten Dateien werden wieder entfernt.")) abgebrochen = TRUE;
}

void lizenzKlick(string sender) {
  setEnabled("lizenzWeiter", isChecked("lizenzOk"));
}

// The chosen folder gets a subfolder Ratefix unless it is one already.
void ordnerKlick(string sender) {
  string s;
  string t;
  s = showFolderDialog();
  if (s != "") {
    s = mitTrenner(s);
    t = s + "|";
    if (replace(t, "Ratefix" + trenner() + "|", "") == t) s = s + "Ratefix";
    else s = replace(t, trenner() + "|", "");
    setCaption("ordnerEdit", s);
  }
}

// ---------------------------------------------------------------- pages

// A page window: a coloured strip on the left, a heading, and the three buttons at the bottom.
void seite(string name, string ueberschrift) {
  createForm(name, 0, 0, 500, 360, "Ratefix Setup");
  centerForm(name);
  createPanel(name + "Band", 0, 0, 130, 290, name, "");
  setAlign(name + "Band", alLeft);
  setPanelBorders(name + "Band", FALSE);
  setColor(name + "Band", rgb(205, 218, 240));
  createLabel(name + "Marke", 12, 16, 110, 40, name + "Band", "Ratefix\nSetup");
  setFontStyle(name + "Marke", "Bold");
  setColor(name + "Marke", rgb(205, 218, 240));
  createLabel(name + "Titel", 146, 16, 338, 20, name, ueberschrift);
  setFontStyle(name + "Titel", "Bold");
  createButton(name + "Zurueck", 222, 298, 84, 25, name, "< Zurück", "zurueckKlick");
  createButton(name + "Weiter", 310, 298, 84, 25, name, "Weiter >", "weiterKlick");
  createButton(name + "Abbrechen", 402, 298, 84, 25, name, "Abbrechen", "abbrechenKlick");
  setDefaultButton(name + "Weiter", TRUE);
  setCancelButton(name + "Abbrechen", TRUE);
}

// A paragraph that wraps inside the page.
void absatz(string name, string parent, int y, int h, string text) {
  createLabel(name, 146, y, 338, h, parent, text);
  setWordWrap(name, TRUE);
}

void willkommenSeite() {
  seite("willkommen", "Willkommen beim Setup von Ratefix");
  setEnabled("willkommenZurueck", FALSE);
  absatz("willkommenText1", "willkommen", 50, 48, "Dieses Programm installiert Ratefix, das Quiz-Brettspiel von Lumo-Software, auf Ihrem Computer.");
  absatz("willkommenText2", "willkommen", 104, 48, "Ratefix ist ein Spiel für einen bis vier Spieler mit über 400 Fragen zur Allgemeinbildung und einem Editor für eigene Fragen.");
  absatz("willkommenText3", "willkommen", 158, 48, "Es wird empfohlen, Ratefix zu beenden, falls es schon läuft, bevor Sie fortfahren.");
  absatz("willkommenText4", "willkommen", 230, 48, "Klicken Sie auf Weiter, um fortzufahren, oder auf Abbrechen, um das Setup zu beenden.");
}

void lizenzSeite() {
  seite("lizenz", "Lizenzvereinbarung und Hinweise");
  createTextfield("lizenzFeld", 146, 42, 338, 204, "lizenz");
  print("lizenzFeld", "Lizenzvereinbarung für Ratefix");
  print("lizenzFeld", "1. Ratefix ist urheberrechtlich geschützt. Sie dürfen es auf Ihren eigenen Computern installieren und benutzen.");
  print("lizenzFeld", "2. Sie dürfen das unveränderte Setup weitergeben, aber nicht verkaufen.");
  print("lizenzFeld", "3. Die mitgelieferten Fragen dürfen Sie mit dem Quiz-Editor ändern und ergänzen. Eigene Fragedateien gehören Ihnen.");
  print("lizenzFeld", "4. Lumo-Software haftet nicht für Schäden durch den Gebrauch des Programms, soweit das Gesetz dies zulässt.");
  print("lizenzFeld", "");
  print("lizenzFeld", "Hinweise");
  print("lizenzFeld", "Ratefix speichert seine Einstellungen in Ihrem Benutzerprofil.");
  print("lizenzFeld", "Die Hilfe finden Sie im Spiel im Menü Hilfe.");
  print("lizenzFeld", "Das Setup legt die Datei uninstall.dat an; sie nennt alles, was es installiert hat.");
  createCheckbox("lizenzOk", 146, 254, 338, 20, "lizenz", "Ich bin mit den Bedingungen einverstanden.", "lizenzKlick");
  setEnabled("lizenzWeiter", FALSE);
}

void ordnerSeite() {
  string programme;
  seite("ordner", "Zielordner und Verknüpfungen");
  absatz("ordnerText", "ordner", 42, 32, "Ratefix wird in diesen Ordner installiert. Mit Durchsuchen wählen Sie einen anderen.");
  createTextedit("ordnerEdit", FALSE, 146, 82, 246, 22, "ordner", "");
  createButton("ordnerWahl", 400, 81, 84, 24, "ordner", "Durchsuchen...", "ordnerKlick");
  programme = programmeOrdner();
  if (programme != "") setCaption("ordnerEdit", mitTrenner(programme) + "Ratefix");
  absatz("ordnerLinks", "ordner", 130, 20, "Verknüpfungen zum Starten von Ratefix anlegen:");
  createCheckbox("ordnerStartmenue", 146, 154, 338, 20, "ordner", "im Startmenü", "");
  setChecked("ordnerStartmenue", TRUE);
  createCheckbox("ordnerDesktop", 146, 178, 338, 20, "ordner", "auf dem Desktop", "");
  setChecked("ordnerDesktop", TRUE);
}

void bereitSeite() {
  seite("bereit", "Bereit zur Installation");
  absatz("bereitText", "bereit", 42, 20, "Ratefix wird in diesen Ordner installiert:");
  absatz("bereitOrdner", "bereit", 64, 34, "");
  absatz("bereitOptionen", "bereit", 110, 32, "So sind die Optionen des Spiels beim ersten Start eingestellt:");
  createCheckbox("bereitSounds", 146, 146, 338, 20, "bereit", "Sounds abspielen", "");
  setChecked("bereitSounds", TRUE);
  createCheckbox("bereitAntwort", 146, 170, 338, 20, "bereit", "Richtige Antwort nach einer falschen anzeigen", "");
  setChecked("bereitAntwort", TRUE);
  absatz("bereitWeiter2", "bereit", 230, 48, "Klicken Sie auf Installieren, um die Dateien zu kopieren.");
  setCaption("bereitWeiter", "Installieren");
}

void kopierSeite() {
  createForm("kopie", 0, 0, 420, 150, "Ratefix Setup");
  centerForm("kopie");
  createLabel("kopieText", 16, 16, 380, 20, "kopie", "Die Dateien von Ratefix werden installiert...");
  setFontStyle("kopieText", "Bold");
  createLabel("kopieDatei", 16, 44, 380, 20, "kopie", "");
  createProgressBar("kopieBalken", 16, 72, 380, 20, "kopie");
  createButton("kopieAbbrechen", 312, 108, 84, 25, "kopie", "Abbrechen", "kopieAbbruch");
  setCancelButton("kopieAbbrechen", TRUE);
}

void fertigSeite() {
  seite("fertig", "Ratefix ist installiert");
  setEnabled("fertigZurueck", FALSE);
  setEnabled("fertigAbbrechen", FALSE);
  setCaption("fertigWeiter", "Fertig");
  absatz("fertigText1", "fertig", 50, 48, "Das Setup hat Ratefix erfolgreich auf Ihrem Computer installiert.");
  absatz("fertigText2", "fertig", 104, 48, "Viel Spaß beim Raten! Die Spielregeln finden Sie in der Hilfe des Spiels.");
  createCheckbox("fertigStart", 146, 170, 338, 20, "fertig", "Ratefix jetzt starten", "");
  setChecked("fertigStart", TRUE);
}

// ---------------------------------------------------------------- installing

void dateienKopieren() {
  int i;
  int nr;
  abgebrochen = FALSE;
  showUnmodal("kopie");
  for (i = 1; (i <= dateianzahl) && !abgebrochen; i++) {
    setCaption("kopieDatei", dateien[i]);
    repaint("kopie");
    nr = dateiNummer(dateien[i]);
    if (nr == 0) {
      fehler = TRUE;
      messageBox("Die Datei " + dateien[i] + " fehlt im Setup-Paket.");
    } else installFile("xml.binfiles.file[" + inttostr(nr) + "].bin", ziel + dateien[i]);
    setProgress("kopieBalken", (i * 100) / dateianzahl);
    repaint("kopie");
    processMessages();  // the copy page's "Abbrechen"
  }
  closeForm("kopie");
}

void verknuepfungenAnlegen() {
  string menue;
  menue = mitTrenner(getStartmenuDir()) + "Ratefix" + trenner();
  if (isChecked("ordnerStartmenue")) createLink(menue + "Ratefix.lnk", ziel + "ratefix");
  if (isChecked("ordnerDesktop")) createLink(mitTrenner(getDesktopDir()) + "Ratefix.lnk", ziel + "ratefix");
  // Removing it is always offered, as every setup does.
  createUninstallLink(menue + "Ratefix entfernen.lnk", ziel + "uninstall.dat");
}

// The options the game reads at its start; the key is recorded for the uninstaller.
void einstellungenSchreiben() {
  string schluessel;
  schluessel = "HKEY_CURRENT_USER\Software\Lumo-Software\Ratefix\Daten\";
  writeRegistryString(schluessel + "sounds", jaNein(isChecked("bereitSounds")));
  writeRegistryString(schluessel + "richtigeant", jaNein(isChecked("bereitAntwort")));
}

void deinstallationSichern() {
  string datei;
  datei = ziel + "uninstall.dat";
  addToUninstallData("programm", "Ratefix");
  addToUninstallData("programm", zielAnzeige());
  // The record lists itself, so the uninstaller removes it as well.
  addToUninstallData("dateien", datei);
  saveUninstallData(datei);
}

void installieren() {
  fehler = FALSE;
  dateienKopieren();
  if (abgebrochen) {
    if (undoInstallation()) messageBox("Das Setup wurde abgebrochen. Ratefix wurde nicht installiert.");
    else messageBox("Das Setup wurde abgebrochen. Nicht alle schon kopierten Dateien ließen sich wieder entfernen; sie liegen in " + zielAnzeige() + ".");
  } else installierenAbschliessen();
}

void installierenAbschliessen() {
  verknuepfungenAnlegen();
  einstellungenSchreiben();
  deinstallationSichern();
  if (fehler) {
    messageBox("Ratefix wurde nicht vollständig installiert." + #13 + "Das Setup-Paket ist unvollständig. Bitte besorgen Sie sich ein neues Setup.");
  } else {
    aktuell = "fertig";
    showModal("fertig");
    if (isChecked("fertigStart")) shellExecute(ziel + "ratefix", "", ziel);
  }
}

void main() {
  dateien[1] = "ratefix";
  dateien[2] = "Quizfragen.lmq";
  dateien[3] = "ratefix.chm";
  dateien[4] = "lumo-produkte.pdf";
  // The icon and the program's desktop entry: the links take icon and menu categories from them.
  dateien[5] = "ratefix.png";
  dateien[6] = "ratefix.desktop";
  dateianzahl = 6;
  laengsterName = "lumo-produkte.pdf";
  willkommenSeite();
  lizenzSeite();
  ordnerSeite();
  bereitSeite();
  kopierSeite();
  fertigSeite();
  schritt = 1;
  while ((schritt > 0) && (schritt < 5)) {
    if (schritt == 1) aktuell = "willkommen";
    if (schritt == 2) aktuell = "lizenz";
    if (schritt == 3) aktuell = "ordner";
    if (schritt == 4) {
      aktuell = "bereit";
      setCaption("bereitOrdner", zielAnzeige());
    }
    wahl = 0;
    showModal(aktuell);
    if (wahl == 0) {
      if (abbruchBestaetigt()) wahl = 3;
    }
    if (wahl == 1) schritt++;
    if (wahl == 2) schritt--;
    if (wahl == 3) schritt = 0;
  }
  if (schritt == 5) installieren();
  else messageBox("Das Setup wurde abgebrochen. Ratefix wurde nicht installiert.");
}
