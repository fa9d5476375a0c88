/*
 * Holds six Qt Designer .ui documents as raw string literals. Each is an inline const char
 * pointer, so any number of test files can include the header and share one definition. A test
 * writes a form to a file, for instance with Hilfen::schreibe, and passes the path to a loader or
 * to the sprachdatei tool. The upper-cased object names are the keys the tests use in the language
 * file: the layout test fills rows such as COMMAND_KURZ and TAB_FEST--1-- for frmEng and frmWeit.
 * Ampersands are escaped as &amp;, so a loaded text carries a single & before its mnemonic letter.
 */
#pragma once
// The Qt Designer forms of the tests: every kind of control the form walk
// knows, a control array, nested layouts and containers, a main window with
// menus and a tool bar, and a form whose texts fit or do not.

namespace Formen {

// A QDialog whose one vertical layout holds at least one control of each listed class, all as
// direct items; only the two tab pages sit a level lower. Each class keeps its text in a different
// place. Buttons, labels and check and radio boxes use the text property, and the group box uses
// title. The tab pages use title attributes. The tree has two column entries, the table has one,
// and the combo box has an item list. The line edit, plain text edit, list, date box and spin box
// carry only a tool tip, while Command_Speichern and Check1 carry both. The labels' texts start
// plain, with $$, with $31 and with £.
inline const char *alleArten = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmAlle</class>
 <widget class="QDialog" name="frmAlle">
  <property name="windowTitle"><string>Alle Arten</string></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QPushButton" name="Command_Speichern">
    <property name="text"><string>&amp;Speichern</string></property>
    <property name="toolTip"><string>Speichert die Eingaben</string></property></widget></item>
   <item><widget class="QPushButton" name="Command_OK"><property name="text"><string>Fertig</string></property></widget></item>
   <item><widget class="QLabel" name="Label1"><property name="text"><string>Name:</string></property></widget></item>
   <item><widget class="QLabel" name="Label_Summe"><property name="text"><string>$$Summe</string></property></widget></item>
   <item><widget class="QLabel" name="Label_Wert"><property name="text"><string>$31</string></property></widget></item>
   <item><widget class="QLabel" name="Label_Eigen"><property name="text"><string>£Eigener Text</string></property></widget></item>
   <item><widget class="QCheckBox" name="Check1"><property name="text"><string>Merken</string></property>
    <property name="toolTip"><string>Merkt sich die Wahl</string></property></widget></item>
   <item><widget class="QRadioButton" name="Option1"><property name="text"><string>Alle</string></property></widget></item>
   <item><widget class="QLineEdit" name="Text1"><property name="toolTip"><string>Ihr Name</string></property></widget></item>
   <item><widget class="QPlainTextEdit" name="Text2"><property name="toolTip"><string>Bemerkung</string></property></widget></item>
   <item><widget class="QComboBox" name="Combo1"><property name="toolTip"><string>Auswahl</string></property>
    <item><property name="text"><string>Eins</string></property></item></widget></item>
   <item><widget class="QListWidget" name="List1"><property name="toolTip"><string>Liste</string></property></widget></item>
   <item><widget class="QGroupBox" name="Frame1"><property name="title"><string>Allgemein</string></property>
    <property name="toolTip"><string>Rahmen</string></property></widget></item>
   <item><widget class="QTabWidget" name="Tab1">
    <widget class="QWidget" name="Seite1"><attribute name="title"><string>Erste Seite</string></attribute></widget>
    <widget class="QWidget" name="Seite2"><attribute name="title"><string>Zweite</string></attribute></widget></widget></item>
   <item><widget class="QTreeWidget" name="ListView1">
    <column><property name="text"><string>Name</string></property></column>
    <column><property name="text"><string>Ort</string></property></column></widget></item>
   <item><widget class="QTableWidget" name="Tabelle1">
    <column><property name="text"><string>Betrag</string></property></column></widget></item>
   <item><widget class="QDateEdit" name="Datum1"><property name="toolTip"><string>Datum</string></property></widget></item>
   <item><widget class="QToolButton" name="Knopf2"><property name="text"><string>Weiter</string></property></widget></item>
   <item><widget class="QSpinBox" name="Zahl1"><property name="toolTip"><string>Anzahl</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// A widget with a grid layout in which two labels share the name Label_Feld, and a button is named
// Command_Wahl. Each of the three carries an Index property marked stdset="0", meaning it is not a
// standard Qt property, so the loader sets it as a dynamic one. The indexes 0, 3 and 12 are
// neither consecutive nor all one digit, so they cannot be inferred from the items' rows. For
// example, the label in row 1 has index 3. The button also has a tool tip, and both of its texts
// contain a non-ASCII ä.
inline const char *indexe = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmIndexe</class>
 <widget class="QWidget" name="frmIndexe">
  <property name="windowTitle"><string>Indexe</string></property>
  <layout class="QGridLayout" name="raster">
   <item row="0" column="0"><widget class="QLabel" name="Label_Feld">
    <property name="Index" stdset="0"><number>0</number></property>
    <property name="text"><string>Erstes Feld</string></property></widget></item>
   <item row="1" column="0"><widget class="QLabel" name="Label_Feld">
    <property name="Index" stdset="0"><number>3</number></property>
    <property name="text"><string>Viertes Feld</string></property></widget></item>
   <item row="2" column="0"><widget class="QPushButton" name="Command_Wahl">
    <property name="Index" stdset="0"><number>12</number></property>
    <property name="text"><string>Wählen</string></property>
    <property name="toolTip"><string>Wählt Nummer zwölf</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// Places controls behind each kind of nesting. A horizontal layout is an item of the outer layout,
// not a widget. Inside it, a group box's grid holds a frame without a title, which holds a second
// group box, which holds Label_Tief, so that label lies three containers below the form.
// Check_Daneben sits beside that chain in cell (0,1) of the same grid. The scroll area's content
// widget ScrollInhalt holds Command_Gerollt, and QScrollArea places that content inside its
// viewport, so the button is not a grandchild of Scroll1. Tab_Innen sits on page SeiteA of
// Tab_Aussen, and Option_Innen sits on Tab_Innen's page SeiteB.
inline const char *verschachtelt = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmVerschachtelt</class>
 <widget class="QWidget" name="frmVerschachtelt">
  <property name="windowTitle"><string>Verschachtelt</string></property>
  <layout class="QVBoxLayout" name="aussen">
   <item><layout class="QHBoxLayout" name="zeile">
    <item><widget class="QGroupBox" name="Frame_Aussen"><property name="title"><string>Aussen</string></property>
     <layout class="QGridLayout" name="raster">
      <item row="0" column="0"><widget class="QFrame" name="Rahmenlos">
       <layout class="QVBoxLayout" name="innen">
        <item><widget class="QGroupBox" name="Frame_Innen"><property name="title"><string>Innen</string></property>
         <layout class="QVBoxLayout" name="ganzInnen">
          <item><widget class="QLabel" name="Label_Tief"><property name="text"><string>Ganz tief</string></property></widget></item>
         </layout></widget></item>
       </layout></widget></item>
      <item row="0" column="1"><widget class="QCheckBox" name="Check_Daneben"><property name="text"><string>Daneben</string></property></widget></item>
     </layout></widget></item>
    <item><widget class="QScrollArea" name="Scroll1"><property name="widgetResizable"><bool>true</bool></property>
     <widget class="QWidget" name="ScrollInhalt">
      <layout class="QVBoxLayout" name="rollen">
       <item><widget class="QPushButton" name="Command_Gerollt"><property name="text"><string>Gerollt</string></property></widget></item>
      </layout></widget></widget></item>
   </layout></item>
   <item><widget class="QTabWidget" name="Tab_Aussen">
    <widget class="QWidget" name="SeiteA"><attribute name="title"><string>Seite A</string></attribute>
     <layout class="QVBoxLayout" name="seiteA">
      <item><widget class="QTabWidget" name="Tab_Innen">
       <widget class="QWidget" name="SeiteB"><attribute name="title"><string>Seite B</string></attribute>
        <layout class="QVBoxLayout" name="seiteB">
         <item><widget class="QRadioButton" name="Option_Innen"><property name="text"><string>Innen gewählt</string></property></widget></item>
        </layout></widget></widget></item>
     </layout></widget></widget></item>
  </layout>
 </widget>
</ui>
)";

// A QMainWindow with a central widget holding one label, a menu bar, a tool bar and an empty
// status bar. Menus and the tool bar name their entries only through addaction, and the actions
// are declared last, directly under the window. actOeffnen appears both in mnuDatei and on
// Toolbar1, actNeu only on the tool bar, actLetzte only in the sub-menu mnuZuletzt, and actBeenden
// only in mnuDatei. mnuDatei lists actOeffnen, a separator, mnuZuletzt and actBeenden in that
// order, and the sub-menu is declared before it is added. The text Ö&ffnen puts the mnemonic after
// a non-ASCII letter.
inline const char *hauptfenster = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmHaupt</class>
 <widget class="QMainWindow" name="frmHaupt">
  <property name="windowTitle"><string>Hauptfenster</string></property>
  <widget class="QWidget" name="zentral">
   <layout class="QVBoxLayout" name="mitte">
    <item><widget class="QLabel" name="Label_Mitte"><property name="text"><string>In der Mitte</string></property></widget></item>
   </layout>
  </widget>
  <widget class="QMenuBar" name="menuBar">
   <widget class="QMenu" name="mnuDatei">
    <property name="title"><string>&amp;Datei</string></property>
    <widget class="QMenu" name="mnuZuletzt"><property name="title"><string>Zuletzt geöffnet</string></property>
     <addaction name="actLetzte"/></widget>
    <addaction name="actOeffnen"/>
    <addaction name="separator"/>
    <addaction name="mnuZuletzt"/>
    <addaction name="actBeenden"/>
   </widget>
   <addaction name="mnuDatei"/>
  </widget>
  <widget class="QToolBar" name="Toolbar1">
   <property name="windowTitle"><string>Werkzeuge</string></property>
   <attribute name="toolBarArea"><enum>TopToolBarArea</enum></attribute>
   <attribute name="toolBarBreak"><bool>false</bool></attribute>
   <addaction name="actOeffnen"/>
   <addaction name="actNeu"/>
  </widget>
  <widget class="QStatusBar" name="statusBar"/>
  <action name="actOeffnen"><property name="text"><string>Ö&amp;ffnen...</string></property>
   <property name="toolTip"><string>Öffnet eine Datei</string></property></action>
  <action name="actNeu"><property name="text"><string>Neu</string></property></action>
  <action name="actLetzte"><property name="text"><string>Letzte Datei</string></property></action>
  <action name="actBeenden"><property name="text"><string>Beenden</string></property></action>
 </widget>
</ui>
)";

// Texts that fit in German; the French ones are too wide for the button,
// the label and the group box of fixed width, the narrow tab widget and the
// column of fixed width. The English ones are short. The same texts fit the
// second form, whose controls are laid out freely.
inline const char *eng = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmEng</class>
 <widget class="QWidget" name="frmEng">
  <property name="windowTitle"><string>Eng</string></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QPushButton" name="Command_Kurz">
    <property name="minimumSize"><size><width>90</width><height>0</height></size></property>
    <property name="maximumSize"><size><width>90</width><height>16777215</height></size></property>
    <property name="text"><string>OK</string></property></widget></item>
   <item><widget class="QLabel" name="Label_Fest">
    <property name="minimumSize"><size><width>80</width><height>0</height></size></property>
    <property name="maximumSize"><size><width>80</width><height>16777215</height></size></property>
    <property name="text"><string>Name</string></property></widget></item>
   <item><widget class="QGroupBox" name="Frame_Fest">
    <property name="minimumSize"><size><width>100</width><height>40</height></size></property>
    <property name="maximumSize"><size><width>100</width><height>16777215</height></size></property>
    <property name="title"><string>Art</string></property></widget></item>
   <item><widget class="QTabWidget" name="Tab_Fest">
    <property name="minimumSize"><size><width>160</width><height>60</height></size></property>
    <property name="maximumSize"><size><width>160</width><height>16777215</height></size></property>
    <widget class="QWidget" name="SeiteEins"><attribute name="title"><string>Eins</string></attribute></widget>
    <widget class="QWidget" name="SeiteZwei"><attribute name="title"><string>Zwei</string></attribute></widget></widget></item>
   <item><widget class="QTreeWidget" name="ListView_Fest">
    <attribute name="headerDefaultSectionSize"><number>70</number></attribute>
    <attribute name="headerStretchLastSection"><bool>false</bool></attribute>
    <column><property name="text"><string>Ort</string></property></column>
    <column><property name="text"><string>Nr</string></property></column></widget></item>
   <item><widget class="QLabel" name="Label_Umbruch">
    <property name="maximumSize"><size><width>80</width><height>16777215</height></size></property>
    <property name="wordWrap"><bool>true</bool></property>
    <property name="text"><string>Hinweis</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// Mirrors eng with the same control classes, layout and object names, minus Label_Umbruch. In eng,
// equal minimum and maximum widths of 90, 80, 100 and 160 pin four controls, and its tree's
// default column width is 70. Here the controls have no size limit, and the tree's default column
// width is 250. The layout test fills identical rows for frmEng and frmWeit, so any difference in
// findings comes from these sizes alone, and it expects none for frmWeit in any language. The
// LABEL_UMBRUCH row it writes has no control here.
inline const char *weit = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmWeit</class>
 <widget class="QWidget" name="frmWeit">
  <property name="windowTitle"><string>Weit</string></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QPushButton" name="Command_Kurz"><property name="text"><string>OK</string></property></widget></item>
   <item><widget class="QLabel" name="Label_Fest"><property name="text"><string>Name</string></property></widget></item>
   <item><widget class="QGroupBox" name="Frame_Fest"><property name="title"><string>Art</string></property></widget></item>
   <item><widget class="QTabWidget" name="Tab_Fest">
    <widget class="QWidget" name="SeiteEins"><attribute name="title"><string>Eins</string></attribute></widget>
    <widget class="QWidget" name="SeiteZwei"><attribute name="title"><string>Zwei</string></attribute></widget></widget></item>
   <item><widget class="QTreeWidget" name="ListView_Fest">
    <attribute name="headerDefaultSectionSize"><number>250</number></attribute>
    <attribute name="headerStretchLastSection"><bool>false</bool></attribute>
    <column><property name="text"><string>Ort</string></property></column>
    <column><property name="text"><string>Nr</string></property></column></widget></item>
  </layout>
 </widget>
</ui>
)";

} // namespace Formen
