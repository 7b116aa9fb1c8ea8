// A program whose only action is not the start action: the interpreter
// reports that the start is missing; answered No, the program ends.
Действие Другое().
КонецДействия.
