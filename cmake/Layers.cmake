# The layers of the build, lowest first. A folder may use only folders declared before it, and names every
# folder whose headers it includes; scripts/check-layers holds each include and each README's "Uses:" line to
# this list. Where a folder needs a service of one declared after it, it declares a hook that the later one
# installs at its start-up. A folder is declared here when it gets its first source.
#
# The folders are grouped in tiers, lowest first: q9_tier(<name> "<rule>" [BARS <folder or header>...]) opens
# a tier, and the folders after it up to the next belong to it. A folder uses only folders of its own tier or
# of a lower one; one of a tier that bars a folder or a header includes nothing of it. A data or language
# folder opens no dialog: it asks through a hook that a shell installs.

q9_tier(platform "what the Windows build took from outside, written for Linux: it knows nothing above it")
# The registry of every folder's state reset, which test fixtures run as one: below everything, it needs nothing.
q9_folder(platform/state)
# The virtual screen that every top-level window lies on: it needs only the registry of resets.
q9_folder(platform/display USES platform/state)
# The Windows services in Linux form; a window's device context draws into the screen's window buffers.
q9_folder(platform/host USES platform/state platform/display)
# The stand-ins of the libraries loaded by name; they draw through the table the host's loader gives them.
q9_folder(platform/libraries USES platform/host)
# The porting layer's Tb* calls, over the host's services and the screen.
q9_folder(platform/porting USES platform/state platform/display platform/host)

q9_tier(toolbox "the toolbox in its order, each folder serving the ones after it: over the platform alone")
# Values, strings and containers, with the memory they live in and the stream they write to: the base of every
# object; the stream kinds and the system services through hooks.
q9_folder(toolbox/values USES platform/state platform/host platform/porting)
# Streams, files and resource files, over the values.
q9_folder(toolbox/streams USES platform/state platform/host platform/porting toolbox/values)
# Processes, the international managers and system services, over values and streams; installs the hooks of both.
q9_folder(toolbox/system USES platform/state platform/display platform/host platform/porting toolbox/values toolbox/streams)
# Drawing and pictures, over the system's ports and processes.
q9_folder(toolbox/graphics USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system)
# Frames, windows and controls, drawn by the painter.
q9_folder(toolbox/views USES platform/state platform/display platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/graphics)
# The platform looks that draw the views' frames and controls.
q9_folder(toolbox/looks USES platform/host platform/porting toolbox/values toolbox/system toolbox/graphics)
# Text editing: what the toolbox start-up prepares for the text editors, over the system.
q9_folder(toolbox/text USES platform/state platform/host platform/porting toolbox/values toolbox/system toolbox/graphics toolbox/views
          toolbox/streams)
# Grids and cell views: the cell model, its pane areas and their drawing, over the views; the hierarchical
# lists, whose icon references the looks' tabs name.
q9_folder(toolbox/grids USES platform/state platform/host platform/porting toolbox/values toolbox/system toolbox/graphics toolbox/views
          toolbox/streams toolbox/text toolbox/looks)
# The window framework and dialogs: the top of the toolbox, over all of it.
q9_folder(toolbox/dialogs USES platform/state platform/display platform/host platform/porting toolbox/values toolbox/streams
          toolbox/system toolbox/graphics toolbox/views toolbox/looks toolbox/grids toolbox/text)

q9_tier(language "the wire protocol and the language core, over the toolbox; they open no dialog form, and the
        toolbox's error reports and alerts they use write to the standard error without a desktop" BARS toolbox/dialogs/DialogContexts.h toolbox/dialogs/DialogModalLoop.h toolbox/dialogs/PathChooser.h)
# The wire protocol that both programs speak: its codes, heads and byte order, the network components and the
# built-in TCP/IP one; below the language core, whose client helpers name its codes.
q9_folder(app/network USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system)
# The language core: the interpreter that every command and everything that runs methods stands on.
q9_folder(language/core USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/dialogs app/network)

q9_tier(data "the index, the engine and the record formats both programs share: over the language core, with
        no dialog: what they show goes through hooks" BARS toolbox/dialogs)
# The server's index, cache and journal: the data engine reads and writes its blocks through them.
q9_folder(server/index USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system language/core)
# The record formats that client and server share: the record form's hook, which the engine packs records
# through and the client's database access installs; the criterion lines of a query with their typed order,
# the index keys' own; the names of sets and named selections.
q9_folder(server/records USES platform/porting toolbox/values toolbox/system language/core server/index)
# The server's data engine: records, selections and sets, which the commands reach on the server.
q9_folder(server/engine USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          language/core server/index server/records)

q9_tier(commands "the client's connection and the commands: over the data tier, which they reach on either side")
# The client's connection and database access: the commands reach records through it on a client.
q9_folder(app/connection USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/views
          toolbox/looks toolbox/dialogs app/network language/core server/records platform/state)
# The command dispatcher and the built-in commands, over the language core and the two database accesses.
q9_folder(language/commands USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/graphics toolbox/grids toolbox/dialogs app/network language/core server/index server/engine server/records
          toolbox/looks toolbox/views toolbox/text)
# The call-back dispatcher: serves the toolbox's and the plug-ins' selectors with the commands and the engine.
q9_folder(language/callback USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/grids
          toolbox/graphics toolbox/views toolbox/dialogs app/network language/core server/engine server/records language/commands
          toolbox/text)

q9_tier(runtime "the runtime, the services and the editors: over the commands, each a program's part that the
        shells start")
# The layout objects a form is edited as, and their chunks of the stored form: over the porting layer's types;
# the property list that shows and edits their properties: a grid of the grids with the views' controls.
q9_folder(design/formobjects USES platform/state platform/porting toolbox/values toolbox/streams toolbox/graphics toolbox/views
          toolbox/grids)
# The method editor's tokenisers and text writer, which both programs hold: the language core's and the
# call-back's parser; and the editor itself, its views drawn by the painter in a dialog of the framework, its
# comment pane and help tips over the views and the text editors.
q9_folder(design/methods USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system language/core
          language/callback platform/host toolbox/graphics toolbox/views toolbox/text toolbox/grids toolbox/dialogs
          design/formobjects)
# The form editor's core: the layout editor over the layout objects, its window and the stored form's container,
# the least form-editing context and the forms' descriptions of the call-back, the methods' texts written by the
# method editor's text writer; an editor's alerts through the dialogs; a list box edited as a live grid of the
# grids, shown by the views; the display in the colours of the looks.
q9_folder(design/formeditor USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system toolbox/dialogs
          toolbox/graphics toolbox/views toolbox/looks toolbox/grids language/core language/commands language/callback design/methods design/formobjects)
# The least form wizard: a table's new form written from the form editor's objects into the structure.
q9_folder(design/formwizard USES platform/porting toolbox/values toolbox/streams toolbox/system language/core
          design/formobjects design/formeditor)
# The design toolkit: the style editor's text box and the toolkit window with its users and groups pages, which
# tell the other clients of their changes through the connection; the stand-alone picture editor of the call-back;
# the style sheets the layout objects measure and draw with.
q9_folder(design/toolkit USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system toolbox/graphics toolbox/grids
          toolbox/views toolbox/dialogs app/network app/connection language/commands language/callback design/formobjects)

# The structure editor and the design process of the client: the structure's records changed under the
# language core's edit locks, sent as changed resources through the connection, drawn in a window; its colours
# chosen in the views' palette menus.
q9_folder(design/structure USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/dialogs toolbox/graphics app/network app/connection language/core language/commands language/callback
          server/engine toolbox/grids toolbox/looks toolbox/views design/formeditor design/methods design/toolkit design/formwizard)

# Forms, data entry and the services that run methods.
q9_folder(forms/runtime USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/graphics
          toolbox/views toolbox/looks toolbox/text toolbox/dialogs language/core language/commands language/callback design/formeditor
          toolbox/grids platform/state design/toolkit)
# Form printing: the printer's jobs and a selection printed through its output form, drawing the
# runtime's form objects onto the print session's pages.
q9_folder(forms/printing USES platform/porting toolbox/values toolbox/streams toolbox/system toolbox/graphics toolbox/views toolbox/looks toolbox/dialogs
          language/core language/commands language/callback server/engine design/formeditor forms/runtime platform/state)
# The chart component built into both programs: charts of areas, windows and the language, their plots
# drawn through the porting layer; it reaches the engine through the call-back and is reached by the
# command library through its hook.
q9_folder(services/charts USES platform/state platform/porting toolbox/values toolbox/system toolbox/graphics language/core
          language/callback language/commands)
# The quick report: a report's model, its computation over a table's selection into an output (the print
# session of form printing, text, HTML, a chart window), its document file and the language's commands.
q9_folder(services/quickreport USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/graphics toolbox/text toolbox/views toolbox/dialogs language/core language/commands language/callback server/engine
          forms/runtime forms/printing services/charts)
# The object-container plug-in built into both programs: areas that keep one document in a picture
# or BLOB field, reaching the engine through the call-back entry.
q9_folder(services/oletools USES platform/state platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/graphics toolbox/dialogs language/core language/callback)
q9_folder(app/dataentry USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/graphics toolbox/views toolbox/dialogs language/core
          language/commands design/formeditor forms/runtime toolbox/grids server/records platform/state)
q9_folder(services/debugger USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/views toolbox/dialogs
          toolbox/graphics toolbox/grids language/core server/engine app/network app/connection language/commands design/methods platform/state)

# The server's request handling, over the engine, the index and the language: its main loop and
# system processes reach the server shell through hooks.
q9_folder(server/requests USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/views app/network language/core server/index
          server/engine server/records app/connection language/commands)
# The web server: its listener and web processes over the scheduler and the host's descriptor waits,
# running methods through the language and checking Basic credentials with the server's session check;
# chart areas shown as their charts' pictures, which the chart component draws;
# pictures converted for browsers by the toolbox's picture codecs; record entries of contexts shown
# as pages of their forms; the request filter a plug-in gave through the call-back.
q9_folder(services/web USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system language/core
          language/commands language/callback app/network toolbox/graphics forms/runtime app/dataentry services/debugger
          services/charts platform/state)
# The SOAP server and its description over the web server, with the commands of the methods it runs
# and data entry's web value helpers; messages read with libxml2.
q9_folder(services/xml USES platform/porting toolbox/values toolbox/streams toolbox/system toolbox/dialogs toolbox/grids language/core design/methods design/structure language/commands
          app/dataentry app/network platform/host services/web platform/state)

# Import and export of a table's records through data files (delimited and fixed-width text), their
# settings files, the language's import, export and ODBC commands, over the commands' database access
# and the ODBC driver manager.
q9_folder(services/importexport USES platform/state platform/host platform/porting toolbox/values toolbox/streams toolbox/system toolbox/views
          toolbox/graphics toolbox/grids toolbox/dialogs language/core language/callback language/commands server/engine design/formeditor
          design/structure forms/runtime services/xml)

q9_tier(shells "the shells that start the programs and own their dialogs, what stands on a shell, and the
        programs, benchmarks, tools and fuzz targets: over everything they start")
# The application shell, which starts both programs: over everything it starts.
q9_folder(app/shell USES platform/display platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/graphics toolbox/views toolbox/looks toolbox/grids toolbox/text toolbox/dialogs app/network language/core app/connection
          language/commands language/callback design/methods design/formeditor design/toolkit design/structure forms/runtime
          forms/printing app/dataentry services/debugger services/web services/xml services/importexport services/quickreport
          services/oletools services/charts platform/state)
# The server shell: opening a database and administering it, over the application shell, the
# engine and the request handling's main loop.
q9_folder(server/shell USES platform/state platform/host platform/display platform/porting toolbox/values toolbox/streams
          toolbox/system toolbox/grids toolbox/dialogs app/network language/core language/commands language/callback server/index server/engine server/records
          server/requests app/shell services/web services/xml services/debugger design/structure)
# Backup and restore of the server's open database: over the server shell and the folder archives.
q9_folder(services/backup USES platform/host platform/porting toolbox/values toolbox/streams toolbox/system
          toolbox/dialogs app/network language/core language/commands server/index server/engine server/requests server/shell
          app/shell language/callback toolbox/graphics toolbox/views toolbox/looks toolbox/grids forms/runtime platform/state
          services/web)

